UPDATE vxSysLogRecord SET VX_Identifiant = ? WHERE vxFile = ? AND vxMarq = ?
