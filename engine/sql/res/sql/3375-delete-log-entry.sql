DELETE FROM vxSysLogRecord WHERE vxFile = ? AND vxMarq = ? AND VX_Operation = ?
