CREATE FUNCTION VX_SendMessage(vxUser smallint, vxMessage varchar) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
IF EXISTS(SELECT 1 FROM vxRegMessage r WHERE r.vxSession = VX_SendMessage.vxUser) THEN
INSERT INTO vxMessage (vxSession,vxUser,vxMessage) VALUES (VX_SendMessage.vxUser,vx_session(),VX_SendMessage.vxMessage);
INSERT INTO vxNotification (vxSession,vxFile,vxType,vxUser) VALUES (VX_SendMessage.vxUser,'',14,vx_session());
END IF;
END $$
