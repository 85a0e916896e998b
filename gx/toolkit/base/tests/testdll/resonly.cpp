// Resource modules: their resources are all they carry.
