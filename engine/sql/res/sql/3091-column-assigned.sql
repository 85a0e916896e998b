CREATE FUNCTION VX_Assigned(sColumn text) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
bAssigned boolean := coalesce(current_setting('vx.a_' || sColumn, true), '') = '1';
BEGIN
IF bAssigned THEN
PERFORM set_config('vx.a_' || sColumn, '', true);
END IF;
RETURN bAssigned;
END $$
