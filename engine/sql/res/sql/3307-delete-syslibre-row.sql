DELETE FROM vxSysLibre WHERE VX_File = ? AND VX_Name = ?
