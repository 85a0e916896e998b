SELECT vxUserName FROM vxUserSession WHERE vxSession = vx_session()
