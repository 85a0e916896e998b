UPDATE vxSysTable SET VX_DescVersion = ? WHERE VX_Type = ?
