#!/usr/bin/env node
// Writes fsrs_reference.tsv beside this script: review sequences scheduled by ts-fsrs 5.4.2,
// the reference the schedule's arithmetic is checked against. CI has no node, so the table is
// committed; run this again only to add sequences:
//
//   npm install ts-fsrs@5.4.2   (in a directory of its own, outside the source tree)
//   NODE_PATH=that/node_modules node tests/review/generate-fsrs-reference.mjs
//
// Each sequence is one answer a day at noon UTC, on the day given or on the day the last review
// made the entry due ("due"), with its rating; a line per review gives the state after it.
import { createRequire } from "node:module";
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
const { fsrs, generatorParameters, createEmptyCard } = require("ts-fsrs");

const day = 24 * 60 * 60 * 1000;
const start = Date.UTC(2026, 0, 5, 12, 0, 0);

// [name, retention, [[day or "due", rating], ...]]; ratings 1 again, 2 hard, 3 good, 4 easy.
const due = (rating, times) => Array.from({ length: times }, () => ["due", rating]);
const sequences = [
  ["first good", 0.9, [[0, 3]]],
  ["first again", 0.9, [[0, 1]]],
  ["first hard", 0.9, [[0, 2]]],
  ["first easy", 0.9, [[0, 4]]],
  ["good on time", 0.9, [[0, 3], ...due(3, 7)]],
  ["again then good", 0.9, [[0, 1], ...due(3, 5)]],
  ["lapse", 0.9, [[0, 3], ...due(3, 3), ["due", 1], ...due(3, 3)]],
  ["two lapses", 0.9, [[0, 3], ["due", 1], ["due", 1], ...due(3, 2)]],
  ["early review", 0.9, [[0, 3], [1, 3], [2, 3], ["due", 3]]],
  ["late review", 0.9, [[0, 3], [30, 3], [400, 3], [401, 1]]],
  ["hard and easy", 0.9, [[0, 4], ["due", 2], ["due", 4], ["due", 2], ["due", 3], ["due", 4]]],
  ["hard only", 0.9, [[0, 2], ...due(2, 6)]],
  ["maximum interval", 0.9, [[0, 4], ...due(4, 12)]],
  ["low retention", 0.7, [[0, 3], ...due(3, 4), ["due", 1], ["due", 3]]],
  ["high retention", 0.99, [[0, 3], ...due(3, 4), ["due", 1], ["due", 3]]],
];

const lines = ["sequence\tretention\tday\trating\tstability\tdifficulty\tinterval\tlapses"];
for (const [name, retention, answers] of sequences) {
  const scheduler = fsrs(
    generatorParameters({
      request_retention: retention,
      maximum_interval: 36500,
      enable_fuzz: false,
      enable_short_term: false,
    })
  );
  let card = createEmptyCard(new Date(start));
  let today = 0;
  for (const [when, rating] of answers) {
    today = when === "due" ? today + card.scheduled_days : when;
    const result = scheduler.next(card, new Date(start + today * day), rating);
    card = result.card;
    lines.push(
      [name, retention, today, rating, card.stability.toFixed(6), card.difficulty.toFixed(6),
       card.scheduled_days, card.lapses].join("\t")
    );
  }
}
const here = dirname(fileURLToPath(import.meta.url));
writeFileSync(join(here, "fsrs_reference.tsv"), lines.join("\n") + "\n");
