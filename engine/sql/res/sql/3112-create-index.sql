CREATE INDEX %s ON %s (%s)
