SELECT vxFile,VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,VX_Identifiant,vxLogMarq,vxMarq FROM vxSysLogRecord WHERE VX_Operation <> 3 ORDER BY vxLogMarq
