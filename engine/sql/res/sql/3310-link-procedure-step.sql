    IF NOT EXISTS(SELECT 1 FROM pg_catalog.pg_constraint c JOIN pg_catalog.pg_namespace n ON n.oid = c.connamespace WHERE n.nspname = current_schema() AND c.contype = 'f' AND c.conname = lower('%s')) THEN
      ALTER TABLE %s ADD CONSTRAINT %s %s NOT VALID;
    END IF;
