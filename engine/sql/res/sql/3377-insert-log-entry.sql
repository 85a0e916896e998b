INSERT INTO vxSysLogRecord (VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,VX_Identifiant,vxMarq,vxFile) VALUES(?,?,?,?,?,?,?,?)
