SELECT max(%s) FROM %s
