CREATE FUNCTION VX_RaiseMessage(nMessage integer) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
sText text;
BEGIN
-- Without the registered messages the number alone is raised.
IF to_regclass('vxSysMessage') IS NOT NULL THEN
SELECT m.vxText INTO sText FROM vxSysMessage m WHERE m.vxNumber = 80000 + nMessage;
END IF;
RAISE EXCEPTION '%%', coalesce(sText, 'message ' || (80000 + nMessage)) USING ERRCODE = 'V' || lpad(nMessage::text, 4, '0');
END $$
