UPDATE vxSysTable SET VX_Replication = coalesce(VX_Replication,0) + 1 WHERE VX_Type = ?
