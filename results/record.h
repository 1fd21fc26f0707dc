// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record step at the end of a round: keeps each name's best round.
#include <string>
#include <string_view>

class Curseur;

// On a server, one call of the board's function, which checks the round and
// applies the rule below in one statement. Elsewhere, in one write
// transaction, so that another program can change nothing in between: reads the name's stored score (first row only). No row: inserts
// the round. A stored score strictly below the new one: updates all four
// figures. Otherwise writes nothing. The write is committed before
// returning. Returns true only when a stored record was beaten (the record
// notice); a name's first round is never a record.
//
// When the step cannot do its job it throws ErreurClassement, leaves the
// row as it was and announces nothing: the store failed or was held too
// long, the stored score is not a finite number, the write changed no row,
// or the server refused the round as impossible. When the server's answer
// did not come back, the round may have been stored: IssueInconnue.
// Once the window is closed it writes nothing and returns false.
// `chronologie`, the round's timing, goes with the round to a server, whose
// function keeps it in its history; the file's history is the next step's.
bool etape_record(Curseur& c, const std::string& pseudo, long long hit, long long miss,
                  double hps, double score, std::string_view chronologie = {});
