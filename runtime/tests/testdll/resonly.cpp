// Resource modules: their string tables are all they carry.
