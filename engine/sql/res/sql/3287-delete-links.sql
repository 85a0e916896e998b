DELETE FROM vxSysLink WHERE VX_Type = ?
