CREATE TABLE vxRegMessage (vxSession smallint NULL)
