CREATE FUNCTION VX_Disconnect() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
nSession smallint := vx_session();
BEGIN
PERFORM VX_PurgeLock();
PERFORM VX_PurgeNotification();
PERFORM VX_PurgeMessage();
PERFORM VX_PurgeRegMessage();
PERFORM VX_PurgeRegUser();
PERFORM VX_PurgeRegFile();
PERFORM VX_PurgeUserSession();
INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser,vxIndMod,vxMarq) SELECT r.vxSession,'',13,nSession,0,0 FROM vxRegUser r WHERE r.vxSession <> nSession;
PERFORM set_config('vx.session', '', false);
END $$
