UPDATE vxSysTable SET VX_Version = ? WHERE VX_Type = ?
