CREATE OR REPLACE FUNCTION VX_UpdateLink%s%s() RETURNS void LANGUAGE plpgsql AS $VX$
BEGIN
  IF VX_FntExisteBase('%s', NULL, %d) <> 0 THEN
%s
  END IF;
END
$VX$
