-- SPDX-License-Identifier: GPL-3.0-or-later
-- The shared leaderboard on a PostgreSQL server: the board, the history of
-- every round, the one function through which players add rounds, and the
-- rights of the players' role. Run by the role that owns (or will own) the
-- tables, naming the players' role, which must already exist:
--
--   psql -v joueur=joueur -d zentiro -f classement_serveur.sql
--
-- It may be run again at any time, and it brings a server set up by an
-- earlier version (players alone, the players' role allowed to write it) to
-- this form, keeping its rows and taking the old rights back.
--
-- The game itself runs the part between the two "schéma" marks when the
-- board or the function is missing and its role may create them: a server
-- whose players' role owns everything then works without this file, with
-- none of the protection the separate owner brings.
\set ON_ERROR_STOP on
\if :{?joueur}
\else
DO $manque$ BEGIN RAISE EXCEPTION 'classement_serveur.sql : nommer le rôle des joueurs : psql -v joueur=NOM -f classement_serveur.sql'; END $manque$;
\endif
BEGIN;
-- Only what goes wrong is printed.
SET LOCAL client_min_messages = warning;
\o /dev/null
SELECT set_config('zentiro.joueur', :'joueur', true);
-- The owner must not be the players' role: an owner may do anything to its
-- tables, whatever is granted.
DO $verifier$
BEGIN
    IF current_setting('zentiro.joueur') = current_user THEN
        RAISE EXCEPTION 'classement_serveur.sql : lancer ce fichier avec le rôle propriétaire, pas avec le rôle des joueurs %', current_user;
    END IF;
    IF EXISTS (SELECT FROM pg_tables WHERE schemaname = 'public' AND tablename = 'players'
               AND tableowner = current_setting('zentiro.joueur')) THEN
        RAISE EXCEPTION 'classement_serveur.sql : la table players appartient au rôle des joueurs ; la donner d''abord au propriétaire : ALTER TABLE players OWNER TO %', current_user;
    END IF;
END
$verifier$;
-- The locks this file needs are taken first, each wait short: a session
-- that holds the board (a player's transaction left open, a player holding
-- the schema's lock) would otherwise keep the file waiting, and every
-- record step of the class queued behind it. Who holds them is said, and
-- the file tries again a few times before giving up.
SET LOCAL lock_timeout = '1s';
DO $verrous$
DECLARE
    tables TEXT;
    tenants TEXT;
BEGIN
    FOR essai IN 1..5 LOOP
        BEGIN
            PERFORM pg_advisory_xact_lock(7260372465011);
            SELECT string_agg(c.oid::regclass::text, ', ') INTO tables
              FROM pg_class c
             WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r'
               AND c.relname IN ('players', 'historique', 'cadence');
            IF tables IS NOT NULL THEN
                EXECUTE 'LOCK TABLE ' || tables || ' IN ACCESS EXCLUSIVE MODE';
            END IF;
            RETURN;
        EXCEPTION WHEN lock_not_available THEN
            SELECT string_agg(format('%s (rôle %s, %s, %s)', a.pid, a.usename,
                                     coalesce(host(a.client_addr), 'local'),
                                     coalesce(a.state, 'état inconnu')), ' ; ' ORDER BY a.pid)
              INTO tenants
              FROM pg_stat_activity a
             WHERE a.pid <> pg_backend_pid() AND a.pid IN (
                   SELECT l.pid FROM pg_locks l
                    WHERE l.granted AND l.database = (SELECT oid FROM pg_database
                                                       WHERE datname = current_database())
                      AND ((l.locktype = 'advisory' AND l.classid = 1690 AND l.objid = 1877734771)
                           OR (l.locktype = 'relation' AND l.relation IN (
                                   SELECT c.oid FROM pg_class c
                                    WHERE c.relnamespace = 'public'::regnamespace
                                      AND c.relname IN ('players', 'historique', 'cadence')))));
            IF essai = 5 THEN
                RAISE EXCEPTION 'classement_serveur.sql : le classement (tables et verrou consultatif 7260372465011 du schéma) reste tenu par la session %, rien n''est changé ; la fermer (organiser_classement.sh fermer) puis relancer ce fichier',
                    coalesce(tenants, 'inconnue');
            END IF;
            RAISE WARNING 'classement_serveur.sql : le classement est tenu par la session % ; nouvel essai',
                coalesce(tenants, 'inconnue');
            PERFORM pg_sleep(1);
        END;
    END LOOP;
END
$verrous$;
SET LOCAL lock_timeout = '2s';
-- >>> schéma
-- Several games starting at once on an empty server take turns here: the
-- second finds what the first made instead of failing on the catalogue.
SELECT pg_advisory_xact_lock(7260372465011);
-- Names are left unquoted, as in the game's statements: the server folds them
-- to lower case in both. Pseudo sorts by bytes ("C"), so the name list comes
-- in the same order as from the local file (z before é). Score and
-- CiblesParSec are doubles: a round's -0.0 keeps its sign.
CREATE TABLE IF NOT EXISTS public.players (Pseudo TEXT COLLATE "C" NOT NULL PRIMARY KEY, CiblesTouchées BIGINT NOT NULL, ClicsRatés BIGINT NOT NULL, CiblesParSec DOUBLE PRECISION NOT NULL, Score DOUBLE PRECISION NOT NULL);
-- Every round the function accepted, record or not, with where it came from:
-- what the organiser reads to find a made-up round and to put back the best
-- honest one.
CREATE TABLE IF NOT EXISTS public.historique (
    Numero BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    Moment TIMESTAMPTZ NOT NULL DEFAULT now(),
    Pseudo TEXT COLLATE "C" NOT NULL,
    CiblesTouchées BIGINT NOT NULL,
    ClicsRatés BIGINT NOT NULL,
    CiblesParSec DOUBLE PRECISION NOT NULL,
    Score DOUBLE PRECISION NOT NULL,
    Record BOOLEAN NOT NULL,
    Adresse INET,
    Role TEXT NOT NULL,
    -- Set by the organiser's script on a round it struck from the board.
    Rayee BOOLEAN NOT NULL DEFAULT false);
CREATE INDEX IF NOT EXISTS historique_pseudo ON public.historique (Pseudo, Score DESC);
CREATE INDEX IF NOT EXISTS historique_role ON public.historique (Role, Moment);
-- How many rounds each login role may still record at once: the
-- function's pace (see there).
CREATE TABLE IF NOT EXISTS public.cadence (
    Role TEXT NOT NULL PRIMARY KEY,
    Jetons DOUBLE PRECISION NOT NULL,
    Moment TIMESTAMPTZ NOT NULL);
-- The round's timing, in the text form the game writes (docs/historique.md):
-- each target and each judged press with its moment. Empty for rounds of an
-- earlier version's game, and for rounds a merge brought in.
ALTER TABLE public.historique ADD COLUMN IF NOT EXISTS Chronologie TEXT;
-- The record step of the game, whole, in one call. It runs with its owner's
-- rights (the players' role may not write either table) and a search path of
-- its own, so no object a caller makes can stand in for the ones it uses.
-- It returns true when the round beat the name's stored score.
CREATE OR REPLACE FUNCTION public.enregistrer_partie(nom TEXT, touchees BIGINT, rates BIGINT,
                                                     par_seconde DOUBLE PRECISION,
                                                     points DOUBLE PRECISION)
RETURNS BOOLEAN
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $enregistrer$
DECLARE
    stocke DOUBLE PRECISION;
    produit DOUBLE PRECISION;
    battu BOOLEAN;
BEGIN
    IF nom IS NULL OR touchees IS NULL OR rates IS NULL OR par_seconde IS NULL OR points IS NULL THEN
        RAISE EXCEPTION 'partie refusée : valeur absente' USING ERRCODE = 'check_violation';
    END IF;
    -- The pace of a login role. A round takes at least 14 s from the first
    -- countdown number to its record, and a game holds one connection: a
    -- role records at most its CONNECTION LIMIT rounds (one without a limit
    -- counts as one game) in 14 s, with room for twice as many at once so
    -- that the network's delays never cost an honest round. Machines that
    -- share a role share its pace: the organiser gives that role as many
    -- connections as it has machines. A refused round spends nothing (its
    -- error undoes the count); a role that may write the board itself
    -- gains nothing from a bound.
    IF NOT has_table_privilege(session_user, 'public.players', 'INSERT') THEN
        DECLARE
            parties DOUBLE PRECISION;
            reste DOUBLE PRECISION;
        BEGIN
            SELECT greatest(r.rolconnlimit, 1) INTO parties
              FROM pg_roles r WHERE r.rolname = session_user;
            INSERT INTO public.cadence AS c (Role, Jetons, Moment)
            VALUES (session_user, 2 * parties - 1, clock_timestamp())
            ON CONFLICT (Role) DO UPDATE
                SET Jetons = least(2 * parties, c.Jetons + parties / 14
                                   * extract(epoch FROM clock_timestamp() - c.Moment)) - 1,
                    Moment = clock_timestamp()
            RETURNING c.Jetons INTO reste;
            IF reste < 0 THEN
                RAISE EXCEPTION 'partie refusée : le rôle % enregistre plus de % partie(s) en 14 s',
                    session_user, parties USING ERRCODE = 'check_violation';
            END IF;
        END;
    END IF;
    -- The new-name rule of the game: 1 to 15 characters, each a lower-case
    -- letter that has a capital (ICU's full case mapping, like the game's).
    IF char_length(nom) NOT BETWEEN 1 AND 15
       OR EXISTS (SELECT FROM regexp_split_to_table(nom, '') AS c
                  WHERE upper(c COLLATE "und-x-icu") = c) THEN
        RAISE EXCEPTION 'partie refusée : pseudo hors de la règle (1 à 15 lettres minuscules) : %',
            quote_literal(nom) USING ERRCODE = 'check_violation';
    END IF;
    -- No one hits 20 targets a second for ten seconds, nor clicks 100 times
    -- a second.
    IF touchees < 0 OR rates < 0 OR touchees > 200 OR rates > 1000 THEN
        RAISE EXCEPTION 'partie refusée : % cibles touchées et % clics ratés sont impossibles en 10 s',
            touchees, rates USING ERRCODE = 'check_violation';
    END IF;
    -- The game's own formulas, in the same double operations: hits per
    -- second exactly, the score within the rounding to two decimals the
    -- game applies, and a two-decimal value.
    produit := (touchees::float8 - sqrt(rates::float8)) * (touchees::float8 / 10);
    IF par_seconde <> touchees::float8 / 10 THEN
        RAISE EXCEPTION 'partie refusée : % cibles par seconde ne suit pas de % cibles touchées',
            par_seconde, touchees USING ERRCODE = 'check_violation';
    END IF;
    IF NOT (abs(points - produit) <= 0.005000001)
       OR round(points::numeric, 2) <> points::numeric THEN
        RAISE EXCEPTION 'partie refusée : le score % ne suit pas de % touchées et % ratés',
            points, touchees, rates USING ERRCODE = 'check_violation';
    END IF;
    -- A stored score no round can beat or lose to would block the name
    -- without a word.
    SELECT p.Score INTO stocke FROM public.players p WHERE p.Pseudo = nom;
    IF FOUND AND (stocke = 'NaN' OR stocke IN ('Infinity', '-Infinity')) THEN
        RAISE EXCEPTION 'le Score de % n''est pas un nombre fini : %', quote_literal(nom), stocke
            USING ERRCODE = 'data_exception';
    END IF;
    -- One statement, safe however many games record the same name at once:
    -- the key's row is locked and the comparison made on its latest
    -- version. A new name is inserted (no record to announce); a stored row
    -- is replaced only by a strictly better score.
    INSERT INTO public.players AS p (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score)
    VALUES (nom, touchees, rates, par_seconde, points)
    ON CONFLICT (Pseudo) DO UPDATE
        SET CiblesTouchées = excluded.CiblesTouchées, ClicsRatés = excluded.ClicsRatés,
            CiblesParSec = excluded.CiblesParSec, Score = excluded.Score
        WHERE p.Score < excluded.Score
    RETURNING p.xmax::text <> '0' INTO battu;
    battu := coalesce(battu, false);
    INSERT INTO public.historique (Pseudo, CiblesTouchées, ClicsRatés, CiblesParSec, Score, Record,
                                   Adresse, Role)
    VALUES (nom, touchees, rates, par_seconde, points, battu, inet_client_addr(), session_user);
    RETURN battu;
END
$enregistrer$;
REVOKE ALL ON FUNCTION public.enregistrer_partie(TEXT, BIGINT, BIGINT, DOUBLE PRECISION, DOUBLE PRECISION) FROM PUBLIC;
-- The record step with the round's timing, what this version's game calls.
-- The function above does all its checks and writes the board and the
-- round's history row; this one only adds the timing to that row, the one
-- the call just numbered. Games of the previous version keep calling the
-- one above, and their rounds have no timing.
CREATE OR REPLACE FUNCTION public.enregistrer_partie(nom TEXT, touchees BIGINT, rates BIGINT,
                                                     par_seconde DOUBLE PRECISION,
                                                     points DOUBLE PRECISION,
                                                     temps TEXT)
RETURNS BOOLEAN
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $chronologie$
DECLARE
    battu BOOLEAN;
BEGIN
    -- A round of a few hundred events takes a few kilobytes; no round of
    -- 200 hits and 1000 misses takes 64 kB.
    IF octet_length(temps) > 65536 THEN
        RAISE EXCEPTION 'partie refusée : chronologie de % octets', octet_length(temps)
            USING ERRCODE = 'check_violation';
    END IF;
    battu := public.enregistrer_partie(nom, touchees, rates, par_seconde, points);
    UPDATE public.historique SET Chronologie = temps
    WHERE Numero = currval(pg_get_serial_sequence('public.historique', 'numero'));
    RETURN battu;
END
$chronologie$;
REVOKE ALL ON FUNCTION public.enregistrer_partie(TEXT, BIGINT, BIGINT, DOUBLE PRECISION, DOUBLE PRECISION, TEXT) FROM PUBLIC;
-- One name's rounds, oldest first, for whoever may play: a class reads each
-- other's history as it reads the board. Neither the machine's address nor
-- the role a round came from is given out.
CREATE OR REPLACE FUNCTION public.parties_de(nom TEXT)
RETURNS TABLE (Numero BIGINT, Moment TIMESTAMPTZ, CiblesTouchées BIGINT, ClicsRatés BIGINT,
               CiblesParSec DOUBLE PRECISION, Score DOUBLE PRECISION, Record BOOLEAN,
               Rayee BOOLEAN, Chronologie TEXT)
LANGUAGE sql
STABLE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $parties$
    SELECT h.Numero, h.Moment, h.CiblesTouchées, h.ClicsRatés, h.CiblesParSec, h.Score,
           h.Record, h.Rayee, h.Chronologie
    FROM public.historique h WHERE h.Pseudo = nom ORDER BY h.Numero
$parties$;
REVOKE ALL ON FUNCTION public.parties_de(TEXT) FROM PUBLIC;
-- Whether each round's timing is one a person could have played, and why
-- not: decided here, on the server, whatever the game says, since a verdict
-- a cheating game worked out itself would clear its own round. The same
-- rules and thresholds as the game's own (results/plausibilite.h,
-- docs/organiser.md). A round is never refused for it: the organiser reads
-- the verdict and strikes with rayer. Plausible is null for the rounds kept
-- before there was a verdict.
ALTER TABLE public.historique ADD COLUMN IF NOT EXISTS Plausible BOOLEAN;
ALTER TABLE public.historique ADD COLUMN IF NOT EXISTS Raison TEXT;
CREATE OR REPLACE FUNCTION public.juger_partie(temps TEXT, touchees BIGINT, rates BIGINT,
                                               OUT plausible BOOLEAN, OUT raison TEXT)
LANGUAGE plpgsql
IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $juger$
DECLARE
    ligne TEXT;
    champs TEXT[];
    n INT := 0;
    ms BIGINT;
    avant BIGINT;
    apparue BIGINT := 0;
    nc BIGINT := 0;
    nt BIGINT := 0;
    nr BIGINT := 0;
    reactions BIGINT[] := '{}';
    moments BIGINT[] := '{}';
    anticipees BIGINT;
    mediane BIGINT;
    moyenne DOUBLE PRECISION;
    ecart DOUBLE PRECISION;
    hors BOOLEAN;
    k INT;
BEGIN
    plausible := false;
    IF temps IS NULL OR temps = '' THEN
        raison := 'chronologie absente';
        RETURN;
    END IF;
    IF right(temps, 1) <> E'\n' THEN
        raison := 'chronologie illisible : coupée (pas de fin de ligne)';
        RETURN;
    END IF;
    FOREACH ligne IN ARRAY string_to_array(left(temps, -1), E'\n') LOOP
        n := n + 1;
        -- Moments past a minute (a round lasts ten seconds) and positions
        -- off any screen are refused below, as the game refuses them.
        IF ligne !~ '^(c -?[0-9]{1,15}( -?[0-9]{1,6}){4}|[tr] -?[0-9]{1,15}( -?[0-9]{1,6}){2})$' THEN
            raison := 'chronologie illisible : ligne ' || n;
            RETURN;
        END IF;
        champs := string_to_array(ligne, ' ');
        ms := champs[2]::bigint;
        hors := false;
        FOR k IN 3 .. array_length(champs, 1) LOOP
            hors := hors OR abs(champs[k]::int) > 100000;
        END LOOP;
        IF hors OR (n = 1 AND (champs[1] <> 'c' OR ms <> 0)) OR ms < avant OR ms > 60000 THEN
            raison := 'chronologie illisible : ligne ' || n;
            RETURN;
        END IF;
        avant := ms;
        IF champs[1] = 'c' THEN
            nc := nc + 1;
            apparue := ms;
        ELSIF champs[1] = 't' THEN
            nt := nt + 1;
            reactions := reactions || (ms - apparue);
            moments := moments || ms;
        ELSE
            nr := nr + 1;
        END IF;
    END LOOP;
    IF nt <> touchees OR nr <> rates THEN
        raison := 'chronologie en désaccord avec la manche : ' || nt || ' appuis touchés et ' || nr
                  || ' ratés pour ' || touchees || ' cibles touchées et ' || rates || ' clics ratés';
        RETURN;
    END IF;
    IF nc <> nt + 1 THEN
        raison := 'chronologie en désaccord avec la manche : ' || nc || ' cibles pour ' || nt || ' touchées';
        RETURN;
    END IF;
    SELECT count(*) INTO anticipees FROM unnest(reactions) AS r WHERE r < 100;
    IF anticipees > 2 THEN
        raison := anticipees || ' cibles touchées moins de 100 ms après leur apparition';
        RETURN;
    END IF;
    IF nt >= 5 THEN
        SELECT percentile_disc(0.5) WITHIN GROUP (ORDER BY r) INTO mediane FROM unnest(reactions) AS r;
        IF mediane < 150 THEN
            raison := 'temps médian de ' || mediane || ' ms par cible (moins de 150 ms)';
            RETURN;
        END IF;
    END IF;
    IF nt >= 11 THEN
        SELECT avg(d), stddev_pop(d) INTO moyenne, ecart
          FROM (SELECT moments[i] - moments[i - 1] AS d
                  FROM generate_series(2, nt::int) AS i) AS intervalles;
        IF moyenne <= 0 THEN
            raison := 'intervalles entre touchés trop réguliers (tous à 0 ms)';
            RETURN;
        END IF;
        IF ecart < 0.03 * moyenne THEN
            raison := 'intervalles entre touchés trop réguliers (écart type ' || round(ecart::numeric)
                      || ' ms pour ' || round(moyenne::numeric) || ' ms en moyenne)';
            RETURN;
        END IF;
    END IF;
    plausible := true;
    raison := '';
END
$juger$;
REVOKE ALL ON FUNCTION public.juger_partie(TEXT, BIGINT, BIGINT) FROM PUBLIC;
-- Every round since a moment, oldest first, with its verdict, for whoever
-- may play: what the room's board shows of a session. As parties_de, neither
-- the machine's address nor the role is given out, nor the timing.
CREATE OR REPLACE FUNCTION public.parties_depuis(depuis TIMESTAMPTZ)
RETURNS TABLE (Numero BIGINT, Moment TIMESTAMPTZ, Pseudo TEXT, CiblesTouchées BIGINT,
               ClicsRatés BIGINT, CiblesParSec DOUBLE PRECISION, Score DOUBLE PRECISION,
               Record BOOLEAN, Rayee BOOLEAN, Plausible BOOLEAN, Raison TEXT)
LANGUAGE sql
STABLE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $depuis$
    SELECT h.Numero, h.Moment, h.Pseudo, h.CiblesTouchées, h.ClicsRatés, h.CiblesParSec, h.Score,
           h.Record, h.Rayee, h.Plausible, h.Raison
    FROM public.historique h WHERE h.Moment >= depuis ORDER BY h.Numero
$depuis$;
REVOKE ALL ON FUNCTION public.parties_depuis(TIMESTAMPTZ) FROM PUBLIC;
-- Every row the record function writes, or whose timing it adds, is judged
-- as it is written; and each new round is announced on the channel
-- zentiro_parties (its number), for a board that listens. The notice leaves
-- at the commit, and only then.
CREATE OR REPLACE FUNCTION public.historique_juger() RETURNS TRIGGER
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $declencheur$
BEGIN
    SELECT j.plausible, j.raison INTO NEW.Plausible, NEW.Raison
      FROM public.juger_partie(NEW.Chronologie, NEW.CiblesTouchées, NEW.ClicsRatés) AS j;
    PERFORM pg_notify('zentiro_parties', NEW.Numero::text);
    RETURN NEW;
END
$declencheur$;
REVOKE ALL ON FUNCTION public.historique_juger() FROM PUBLIC;
CREATE OR REPLACE TRIGGER historique_juger BEFORE INSERT OR UPDATE OF Chronologie
    ON public.historique FOR EACH ROW EXECUTE FUNCTION public.historique_juger();
REVOKE ALL ON TABLE public.players, public.historique, public.cadence FROM PUBLIC;
-- <<< schéma
-- The players' role reads the board and adds rounds through the function,
-- nothing else: the rights an earlier version gave it (INSERT, UPDATE) are
-- taken back.
REVOKE ALL ON TABLE public.players, public.historique, public.cadence FROM :"joueur";
GRANT SELECT ON TABLE public.players TO :"joueur";
GRANT EXECUTE ON FUNCTION public.enregistrer_partie(TEXT, BIGINT, BIGINT, DOUBLE PRECISION, DOUBLE PRECISION) TO :"joueur";
-- Nothing else that writes to the server's disk, in this database: no
-- temporary tables, no large objects (lo_from_bytea needs no right by
-- default and fills the disk), no messages written to the WAL, and sorts
-- spilled to disk bounded by a limit only a superuser may change. No
-- advisory locks either: a session taking millions of them fills the
-- server's lock table for everyone, and one holding the schema's keeps
-- this file waiting; nor pg_notify, whose queue on disk a flood of notices
-- fills. The owners of the database and of the board keep both (the game
-- of a role that owns the board takes a lock to create it; the board's
-- trigger announces each round with pg_notify, as the owner). The
-- owner running this file keeps its temporary tables (the merge script
-- needs them). What PUBLIC keeps is listed in docs/classement-partage.md.
DO $disque$
DECLARE
    base TEXT := quote_ident(current_database());
    joueur TEXT := quote_ident(current_setting('zentiro.joueur'));
    fonction REGPROCEDURE;
    proprietaires TEXT;
BEGIN
    IF pg_has_role(current_user, (SELECT datdba FROM pg_database
                                   WHERE datname = current_database()), 'USAGE')
       OR (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
        EXECUTE format('REVOKE TEMPORARY ON DATABASE %s FROM PUBLIC, %s', base, joueur);
        EXECUTE format('GRANT TEMPORARY ON DATABASE %s TO %I', base, current_user);
    ELSE
        RAISE WARNING 'classement_serveur.sql : % ne possède pas la base : le rôle des joueurs garde ses tables temporaires ; relancer ce fichier avec le propriétaire de la base ou postgres', current_user;
    END IF;
    IF (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
        SELECT string_agg(DISTINCT quote_ident(r.rolname), ', ') INTO proprietaires
          FROM pg_roles r
         WHERE r.oid IN ((SELECT datdba FROM pg_database WHERE datname = current_database()),
                         (SELECT relowner FROM pg_class WHERE oid = 'public.players'::regclass));
        FOR fonction IN
            SELECT p.oid FROM pg_proc p
             WHERE p.pronamespace = 'pg_catalog'::regnamespace
               AND (p.proname ~ '^lo_' OR p.proname IN ('loread', 'lowrite',
                                                        'pg_logical_emit_message'))
        LOOP
            EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', fonction);
        END LOOP;
        FOR fonction IN
            SELECT p.oid FROM pg_proc p
             WHERE p.pronamespace = 'pg_catalog'::regnamespace
               AND (p.proname ~ '^pg_(try_)?advisory_' OR p.proname = 'pg_notify')
        LOOP
            EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', fonction);
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %s', fonction, proprietaires);
        END LOOP;
        EXECUTE format('ALTER DATABASE %s SET temp_file_limit = %L', base, '100MB');
    ELSE
        RAISE WARNING 'classement_serveur.sql : % n''est pas superutilisateur : les grands objets, pg_logical_emit_message et les verrous consultatifs restent permis à tous, temp_file_limit n''est pas posé ; relancer ce fichier avec postgres', current_user;
    END IF;
END
$disque$;
GRANT EXECUTE ON FUNCTION public.enregistrer_partie(TEXT, BIGINT, BIGINT, DOUBLE PRECISION, DOUBLE PRECISION, TEXT) TO :"joueur";
GRANT EXECUTE ON FUNCTION public.parties_de(TEXT) TO :"joueur";
GRANT EXECUTE ON FUNCTION public.parties_depuis(TIMESTAMPTZ) TO :"joueur";
\o
COMMIT;
