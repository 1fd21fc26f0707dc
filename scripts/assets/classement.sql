-- SPDX-License-Identifier: GPL-3.0-or-later
-- The leaderboard's one table. The game runs this text itself on a file that
-- lacks the table, and the shipped empty store is made from it, so both have
-- the same columns.
-- Score has no declared type on purpose: a REAL column writes a whole-valued
-- real as an integer, which turns a round's -0.0 into 0. Without a declared
-- type SQLite keeps the real exactly as bound, sign included; it still reads
-- back as a real (40.0, not 40) and sorts as a number.
CREATE TABLE IF NOT EXISTS players (Pseudo TEXT NOT NULL PRIMARY KEY, "CiblesTouchées" INTEGER NOT NULL, "ClicsRatés" INTEGER NOT NULL, CiblesParSec REAL NOT NULL, Score NOT NULL);
