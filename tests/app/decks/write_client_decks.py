#!/usr/bin/env python3
"""Writes the decks of other programs that the import tests read, into this folder.

The CSV and tab-separated ones are written by Python's csv module as those programs write them;
Quizlet's exports, which quote nothing, are written as Quizlet's export box shows them.
"""

import csv
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def write_csv(name, rows, **format):
    with open(HERE / name, "w", newline="", encoding="utf-8") as deck:
        csv.writer(deck, **format).writerows(rows)


def write_text(name, text):
    (HERE / name).write_bytes(text.encode("utf-8"))


# Minimal quoting with ';': the commas of the first row are not quoted.
write_csv("semicolons.csv", [
    ["Paris, France", "capital, city"],
    ["Berlin", "capital"],
    ['say "hi"', "greeting; short"],
    ["Rome", "capital, old"],
], delimiter=";")

# A sheet of six columns saved with ';', as spreadsheets save one.
write_csv("six_columns.csv", [
    ["semi", "colon", "q", "a", "b", "c"],
    ["kot", "cat", "noun", "", "", "pet"],
    ["pies", "dog", "noun", "", "", ""],
], delimiter=";")

# The excel-tab dialect: a tab inside a field, and fields that begin with a quote in either column.
write_csv("excel_tab.tsv", [
    ["a\tb", "c"],
    ["5 inch", '"5 inch, or 5"'],
    ['"Hi," he said', "x"],
    ["plain", "text"],
], dialect="excel-tab")

# Quizlet: term and definition joined by a comma, rows by line ends.
write_text("quizlet_commas.csv",
           "la maison,the house, home\nle chat,the cat\nle chien,the dog, hound, mutt\n")
# Quizlet: rows joined by ';', term and definition by a tab or a comma.
write_text("quizlet_rows_tabs.txt",
           "".join(f"{term}\t{definition};" for term, definition in [
               ("kot", "cat"), ("pies", "dog"), ("ryba", "fish"), ("ptak", "bird"),
               ("owca", "sheep"), ("mysz", "mouse"), ("krowa", "cow")]))
write_text("quizlet_rows_commas.csv",
           "la maison,the house, home;le chat,the cat;le chien,the dog;")
