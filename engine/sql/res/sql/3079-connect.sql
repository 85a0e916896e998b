CREATE FUNCTION VX_Connect(VX_Type varchar, vxUserName varchar DEFAULT NULL, vxProgram varchar DEFAULT NULL) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
nSession smallint;
BEGIN
-- One connection at a time per database picks its number among the live
-- ones and passes the single-user test.
PERFORM pg_advisory_xact_lock(8001000010);
PERFORM VX_PurgeLock();
PERFORM VX_PurgeNotification();
PERFORM VX_PurgeMessage();
PERFORM VX_PurgeRegMessage();
PERFORM VX_PurgeRegUser();
PERFORM VX_PurgeRegFile();
PERFORM VX_PurgeUserSession();
IF (SELECT t.VX_Mono FROM vxSysTable t WHERE t.VX_Type = VX_Connect.VX_Type) = 1 AND EXISTS(SELECT 1 FROM vxUserSession u WHERE u.VX_Type = VX_Connect.VX_Type AND u.vxSession IN (SELECT VX_LiveSessions())) THEN
RAISE EXCEPTION 'base %% opened single-user', VX_Connect.VX_Type USING ERRCODE = 'V0010';
END IF;
SELECT min(n) INTO nSession FROM generate_series(1, 32767) n WHERE n NOT IN (SELECT u.vxSession FROM vxUserSession u WHERE u.vxSession IS NOT NULL);
IF nSession IS NULL THEN
RAISE EXCEPTION 'no session number left' USING ERRCODE = 'V0005';
END IF;
PERFORM set_config('vx.session', nSession::text, false);
INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser,vxIndMod,vxMarq) SELECT r.vxSession,'',12,nSession,0,0 FROM vxRegUser r WHERE r.vxSession <> nSession;
INSERT INTO vxUserSession (vxSession,VX_Type,vxPid,vxStart,vxUserName,vxProgram) SELECT nSession,VX_Connect.VX_Type,a.pid,a.backend_start,VX_Connect.vxUserName,VX_Connect.vxProgram FROM pg_catalog.pg_stat_activity a WHERE a.pid = pg_backend_pid();
END $$
