SELECT VX_Operation,VX_DateOperation,VX_Creator,VX_SiteOrigine,VX_Replication,VX_Identifiant FROM vxSysLogRecord WHERE vxFile = ? AND vxMarq = ?
