SELECT t.tgname FROM pg_catalog.pg_trigger t WHERE t.tgrelid = to_regclass('%s') AND NOT t.tgisinternal ORDER BY t.tgname
