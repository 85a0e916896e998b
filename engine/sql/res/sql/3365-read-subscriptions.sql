SELECT CAST(VX_SiteGUID AS varchar), VX_IdArticle, VX_LastReplication FROM vxSysAbonnement
