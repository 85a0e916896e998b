SELECT vxMarq FROM vxSysLogRecord WHERE vxFile = ? AND VX_Operation <> 3 AND VX_Identifiant = ?
