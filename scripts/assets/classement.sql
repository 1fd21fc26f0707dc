-- The leaderboard's one table. The game reads and fills it but never creates it.
CREATE TABLE players (Pseudo TEXT NOT NULL PRIMARY KEY, "CiblesTouchées" INTEGER NOT NULL, "ClicsRatés" INTEGER NOT NULL, CiblesParSec REAL NOT NULL, Score REAL NOT NULL);
