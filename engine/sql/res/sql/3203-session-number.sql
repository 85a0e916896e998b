SELECT vx_session()
