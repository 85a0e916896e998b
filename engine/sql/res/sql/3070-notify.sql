CREATE FUNCTION VX_Notify(vxFile varchar, vxType smallint, vxIndMod smallint, vxMarq integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
nSession smallint := vx_session();
BEGIN
IF EXISTS(SELECT 1 FROM vxUserSession u WHERE u.vxSession = nSession) THEN
IF vxType IN (4, 5, 6) THEN
INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser,vxIndMod,vxMarq) SELECT r.vxSession,VX_Notify.vxFile,VX_Notify.vxType,nSession,VX_Notify.vxIndMod,VX_Notify.vxMarq FROM vxRegFile r WHERE r.vxSession <> nSession AND r.vxFile = VX_Notify.vxFile;
ELSE
INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser,vxIndMod,vxMarq) SELECT u.vxSession,VX_Notify.vxFile,VX_Notify.vxType,nSession,VX_Notify.vxIndMod,VX_Notify.vxMarq FROM vxUserSession u WHERE u.vxSession <> nSession;
END IF;
END IF;
END $$
