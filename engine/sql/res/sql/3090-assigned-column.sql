CREATE FUNCTION VX_TgAssigned() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
-- Fired only when the statement assigns the column named by the trigger:
-- the table's own trigger, which comes next, reads the mark and clears it.
PERFORM set_config('vx.a_' || TG_ARGV[0], '1', true);
RETURN NEW;
END $$
