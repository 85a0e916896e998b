DELETE FROM vxSysTable WHERE VX_Type = ?
