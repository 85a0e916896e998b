CREATE TABLE vxRegFile (vxSession smallint NULL, vxFile varchar(128) NOT NULL)
