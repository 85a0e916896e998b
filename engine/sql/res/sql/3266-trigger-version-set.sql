UPDATE vxSysTable SET VX_TrigVersion = ? WHERE VX_Type = ?
