CREATE FUNCTION VX_RegisterMessage() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
INSERT INTO vxRegMessage (vxSession) VALUES (vx_session());
END $$
