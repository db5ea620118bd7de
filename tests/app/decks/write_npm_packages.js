#!/usr/bin/env node
// Writes the Anki packages made by software of other authors that the import tests read, into
// this folder: anki-apkg-export (npm) makes a deck with a Basic note type, as web tools that
// share decks do. Not run by the build: install it in a scratch directory outside the source,
//   mkdir /tmp/npm-anki && cd /tmp/npm-anki && npm install anki-apkg-export
// and run it from there, where it finds the package: NODE_PATH=/tmp/npm-anki/node_modules node
// write_npm_packages.js (it writes beside itself).
const fs = require("fs");
const path = require("path");
const AnkiExport = require("anki-apkg-export").default;

async function write(name, deckName, cards) {
  const deck = new AnkiExport(deckName);
  for (const [front, back] of cards) {
    deck.addCard(front, back);
  }
  const zip = await deck.save();
  fs.writeFileSync(path.join(__dirname, name), zip, "binary");
}

write("npm_anki_apkg_export.apkg", "Greek alphabet", [
  ["alpha", "&lt;α&gt; <b>A</b>"],
  ["beta", "β"],
  ["gamma &amp; delta", "γ<br>δ"],
]);
