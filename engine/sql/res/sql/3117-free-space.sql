SELECT pg_database_size(current_database()) - coalesce((SELECT sum(pg_total_relation_size(to_regclass(t))) FROM unnest(string_to_array(?, ',')) t), 0)
