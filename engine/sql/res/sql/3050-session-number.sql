CREATE FUNCTION vx_session() RETURNS smallint LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('vx.session', true), '')::smallint $$
