-- SPDX-License-Identifier: GPL-3.0-or-later
-- The history of every finished round, in a file of its own beside the
-- leaderboard (HistoriqueDesParties.db), so that the leaderboard's file keeps
-- its one table. The game runs this text when the file or the table is
-- missing; it never alters a table it finds.
-- Moment is the round's end in UTC, ISO 8601 to the millisecond
-- ("2026-12-19T16:30:12.345Z"): it sorts as it reads, and SQLite's date
-- functions take it as is. Score has no declared type, as in the
-- leaderboard, so a -0.0 keeps its sign. Chronologie is the round's timing
-- in its text form (docs/historique.md), one event a line.
CREATE TABLE IF NOT EXISTS parties (Numero INTEGER PRIMARY KEY, Moment TEXT NOT NULL, Pseudo TEXT NOT NULL, "CiblesTouchées" INTEGER NOT NULL, "ClicsRatés" INTEGER NOT NULL, CiblesParSec REAL NOT NULL, Score NOT NULL, Record INTEGER NOT NULL, Chronologie TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS parties_pseudo ON parties (Pseudo, Numero);
-- Whether each round's timing is one a person could have played, worked
-- out by the game when it keeps the round (results/plausibilite.h): 1 or 0,
-- and the reason when 0. A table of its own beside the rounds, so that the
-- rounds' table keeps its form; a round with no verdict row was kept by a
-- version that did not judge.
CREATE TABLE IF NOT EXISTS verdicts (Numero INTEGER PRIMARY KEY REFERENCES parties (Numero), Plausible INTEGER NOT NULL, Raison TEXT NOT NULL);
