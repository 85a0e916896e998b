CREATE FUNCTION VX_RegisterUser() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
INSERT INTO vxRegUser (vxSession) VALUES (vx_session());
END $$
