CREATE TABLE vxSysLink (VX_Type char(4) NOT NULL, VX_Path varchar(260) NOT NULL)
