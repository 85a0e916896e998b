CREATE TABLE vxUserSession (vxSession smallint NULL, VX_Type char(4) NULL, VX_Creator char(4) NULL)
