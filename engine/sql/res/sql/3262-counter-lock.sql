SELECT pg_advisory_xact_lock(VX_LockTableKey(?), -5)
