CREATE TABLE vxRegUser (vxSession smallint NULL)
