UPDATE %s SET vxReplication = 0 WHERE vxReplication IS NULL
