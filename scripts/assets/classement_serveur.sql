-- SPDX-License-Identifier: GPL-3.0-or-later
-- The leaderboard's one table on a PostgreSQL server. The game runs this text
-- itself when the table is missing and its role may create it; an
-- administrator may run it once as the table's owner instead.
-- Names are left unquoted, as in the game's statements: the server folds them
-- to lower case in both. Pseudo sorts by bytes ("C"), so the name list comes
-- in the same order as from the local file (z before é). Score and
-- CiblesParSec are doubles: a round's -0.0 keeps its sign.
CREATE TABLE IF NOT EXISTS players (Pseudo TEXT COLLATE "C" NOT NULL PRIMARY KEY, CiblesTouchées BIGINT NOT NULL, ClicsRatés BIGINT NOT NULL, CiblesParSec DOUBLE PRECISION NOT NULL, Score DOUBLE PRECISION NOT NULL);
