SELECT vxSession FROM vxUserSession WHERE VX_Type = ? AND vxSession IN (SELECT VX_LiveSessions()) ORDER BY vxSession
