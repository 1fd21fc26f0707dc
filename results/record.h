#pragma once
// The record step at the end of a round: keeps each name's best round.
#include <string>

class Curseur;

// Reads the name's stored score (first row only). No row: inserts the round.
// A stored score strictly below the new one: updates all four figures.
// Otherwise writes nothing. Each write is committed before returning.
// Returns true only when a stored record was beaten (the record notice);
// a name's first round is never a record. Store failures propagate as
// ErreurClassement, before anything is announced.
bool etape_record(Curseur& c, const std::string& pseudo, long long hit, long long miss,
                  double hps, double score);
