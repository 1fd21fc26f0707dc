// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libpq, loaded when the game first reaches a server rather than with the
// program: with the libraries it brings (TLS, Kerberos, LDAP, some twenty
// in all) it added 7 ms to every start, and a game that keeps its
// leaderboard in a file never uses it.
//
// Each function the server store uses is reached as pq::NAME, with libpq's
// own type.
#include "systeme/bibliotheques.h"

#include <libpq-fe.h>

#include <string>

#define ZENTIRO_FONCTIONS_PQ(F)                                                                 \
    F(PQclear) F(PQcmdStatus) F(PQcmdTuples) F(PQconnectPoll) F(PQconnectStartParams)          \
    F(PQconninfoFree) F(PQconninfoParse) F(PQconsumeInput) F(PQerrorMessage) F(PQfinish)       \
    F(PQflush) F(PQfreemem) F(PQftype) F(PQgetResult) F(PQgetisnull) F(PQgetlength)            \
    F(PQgetvalue) F(PQisBusy) F(PQnfields) F(PQntuples) F(PQresultErrorField) F(PQresultErrorMessage)       \
    F(PQresultStatus) F(PQsendQuery) F(PQsendQueryParams) F(PQsetNoticeProcessor)             \
    F(PQsetnonblocking) F(PQsocket) F(PQstatus) F(PQgetCancel) F(PQcancel) F(PQfreeCancel)    \
    F(PQtransactionStatus) F(PQbackendPID) F(PQconnectdbParams) F(PQexec) F(PQnotifies)

namespace pq {

ZENTIRO_FONCTIONS_PQ(ZENTIRO_DECLARER_FONCTION)

// Loads libpq and finds every function, once; later calls return the first
// answer. False, with the loader's reason in erreur, when any of it is
// missing. Safe from any thread.
bool charger(std::string& erreur);

}  // namespace pq
