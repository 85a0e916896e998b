CREATE FUNCTION VX_RaiseMessage(nMessage integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
sText text;
BEGIN
SELECT m.vxText INTO sText FROM vxSysMessage m WHERE m.vxNumber = 80000 + nMessage;
RAISE EXCEPTION '%%', coalesce(sText, 'message ' || (80000 + nMessage)) USING ERRCODE = 'V' || lpad(nMessage::text, 4, '0');
END $$
